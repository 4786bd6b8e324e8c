#include "ui/qt/DisplayText.h"

QString DisplayText(std::string_view text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ProgramText(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}
