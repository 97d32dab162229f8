/* Everything of the CLAP 1.2.0 ABI that Corvalin uses. */
#pragma once

#include "ClapCore.h"
#include "ClapEvents.h"
#include "ClapProcess.h"
#include "ClapPortsExtensions.h"
#include "ClapParamsExtension.h"
#include "ClapStateExtensions.h"
#include "ClapGuiExtensions.h"
