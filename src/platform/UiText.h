#pragma once
// Texts of the program (user-interface code page) to and from Qt strings.

#include <QString>

#include <string>

inline QString FromUi(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToUi(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
