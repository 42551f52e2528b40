#pragma once
// Qt headers used nearly everywhere; compiled once for the whole build.
#include <QtCore/QtCore>
#include <QtSql/QtSql>
#include <QtWidgets/QtWidgets>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>
