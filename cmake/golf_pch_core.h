#pragma once
// Qt headers of the non-graphical libraries; compiled once for the whole build.
#include <QtCore/QtCore>
#include <QtSql/QtSql>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>
