/*
 * Converts between the program's byte strings and Qt's strings, going in through UTF-8.
 */
#include "ui/qt/DisplayText.h"

#include "platform/CodePage.h"

QString DisplayText(std::string_view text)
{
    return QString::fromStdString(platform::ToUtf8(text));
}

std::string ProgramText(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}
