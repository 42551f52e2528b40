#pragma once
// The golf common services in one include.

#include "common/CardInfo.h"
#include "common/CardServices.h"
#include "common/CodeTables.h"
#include "common/LocalIni.h"
#include "common/LockerServices.h"
#include "common/PostPayDetail.h"
#include "common/RoomServices.h"
