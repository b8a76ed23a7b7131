#pragma once

#include <QByteArray>
#include <QString>

// Text in the legacy 8-bit code page of old files and settings (Simplified Chinese,
// GB18030; Latin-1 where that codec is missing).
//
// Decoding never drops bytes: a multi-byte sequence that the text leaves unfinished
// (a lone lead byte at the end) becomes one replacement character, as an invalid
// sequence elsewhere does.
QString DecodeLegacyText(const QByteArray& bytes);
// Encodes text in the same code page; GB18030 holds every Unicode character.
QByteArray EncodeLegacyText(const QString& text);
