#pragma once

#include <QString>
#include <QStringList>

// Fills the printf-style placeholders of a user text (%s, %d, %5d, %ls, ...) with the given
// values in order, without ever handing the text to printf: a text with more placeholders
// than values gets empty strings for the missing ones, extra values are ignored, "%%" is a
// percent sign and a lone '%' stays as it is. Texts come from language files, so they are
// never trusted as formats.
QString FormatText(const QString& text, const QStringList& values);
