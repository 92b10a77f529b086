#pragma once

#include "store/Money.h"

#include <QByteArray>
#include <QString>

// Printed text as GBK bytes, with printf-style fields whose widths count GBK bytes.
namespace PrintField {

// The GBK bytes of a printed value. A character GBK cannot encode, and a control character that
// would reach the printer as a command or break the line, prints as one "?": columns never shift.
QByteArray text(const QString &value);
// "%-Ns": left-aligned, padded with spaces, never cut.
QByteArray left(const QString &value, int width);
// "%Ns": right-aligned, padded with spaces, never cut.
QByteArray right(const QString &value, int width);
// "%N.2f" over an exact amount: two decimals (halves away from zero), right-aligned.
QByteArray fixed2(Money value, int width);

} // namespace PrintField
