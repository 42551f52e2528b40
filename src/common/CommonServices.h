#pragma once
// The golf common services in one include.

#include "CardInfo.h"
#include "CardServices.h"
#include "CodeTables.h"
#include "LocalIni.h"
#include "LockerServices.h"
#include "PostPayDetail.h"
#include "RoomServices.h"
