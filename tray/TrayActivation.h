#pragma once

#include "tray/ClickSequencer.h"

#include <QSystemTrayIcon>

#include <cstdint>
#include <functional>

namespace quillet {

// Turns what QSystemTrayIcon reports into the icon's mouse messages. A left activation is held
// like a lone press, so that a double click that follows is reported alone.
void reportActivation(QSystemTrayIcon::ActivationReason reason, std::uint64_t time,
                      ClickSequencer& clicks, const std::function<void(std::intptr_t)>& report);

} // namespace quillet
