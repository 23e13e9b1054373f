// The lowest layer reaches up to the dialogs.
#pragma once
#include "engine/dialogs/dialog_state.h"
#include "engine/resources/user_settings.h"
