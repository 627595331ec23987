#include "forms/FormsApplication.h"

FormsApplication* Application = nullptr;
