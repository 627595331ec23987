#pragma once

#include <QString>

#include <string>

// The program keeps texts as bytes in the locale's 8-bit encoding; the widgets hold QStrings.
inline std::string toLocalText(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

inline QString fromLocalText(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}
