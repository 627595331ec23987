#pragma once

#include "win/Send.h"

// The Send/Receive window as its settings load and save see it.
using SndFormSettings = quillet::SendFormSettingsOf<TSndForm>;
