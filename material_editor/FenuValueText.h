// The texts of a computed material value: the short one the grid shows, and the full one the
// database keeps ("Wert01" is read as a plain double by the suite's other programs too).
#pragma once

#include "platform/base/afx.h"

// A computed value as the grid shows it: about six significant digits, no trailing zeros, and
// the "%lg" text for a value that is not finite.
CString FormatFenuValue(double value);

// Reads a text that is a number and nothing else.
bool ReadWholeNumber(const CString& text, double& value);

// The shortest text that reads back as exactly the value; "%lg" for a value that is not finite.
CString FormatStoredValue(double value);

// Whether a stored text stands for the value: the value in full, or one of the shorter forms
// earlier saves wrote (the "%lg" text, or the text the grid shows).
bool StoredTextHolds(const CString& stored, double value);

// The text the database keeps for a computed value: the stored text while it stands for the
// value, so an unchanged result leaves the database untouched; else the value in full.
CString StoredValueFor(const CString& stored, double value);
