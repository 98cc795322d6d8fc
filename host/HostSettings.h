#pragma once
#include "LoginDialog.h"

// The [Host] section of the ZEL settings file (named by ZEL_INI): Database, User, Password.
Login readHostLogin();
