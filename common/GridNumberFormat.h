// The number formats of the extended grid's cells. A format is read by the grid itself and never
// handed to printf or scanf as it stands: formats are built from definition files ("%.2lf [%]"
// with the unit "%"), so only one conversion of the cell's kind is honoured. "%%" prints "%",
// any other "%" prints as itself, and a format without a fitting conversion falls back to the
// kind's default ("%lg" or "%ld" out, "%lf" or "%ld" in). Numbers are always written and read
// with a decimal point, whatever the process's locale.
#pragma once

#include "platform/base/afx.h"

// value printed through the format's conversion, with the text around it.
CString FormatGridDouble(LPCTSTR format, double value);
CString FormatGridInt(LPCTSTR format, LONG value);

// TRUE when the text, matched against the format's text before its conversion, yields a number;
// value is untouched otherwise. The text after the number is not looked at, as scanf would not.
BOOL ScanGridDouble(LPCTSTR text, LPCTSTR format, double& value);
BOOL ScanGridInt(LPCTSTR text, LPCTSTR format, LONG& value);
