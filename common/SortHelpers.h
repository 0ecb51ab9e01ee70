// In-place sorts of string, double and int arrays in a direction given per call.
#pragma once

#include "platform/base/afx.h"

// Byte-wise on unsigned bytes, case-sensitive, a text before every longer text it begins.
// A non-zero flag sorts ascending, zero descending.
void SortStringArray(CStringArray& array, BOOL ascending);

// Here a non-zero flag sorts descending and zero ascending, the opposite sense of the string
// sort. A NaN counts as larger than every number, so it ends up last when ascending.
void SortDoubleArray(CArray<double>& array, BOOL descending);
void SortDoubleArray(CArray<double, double>& array, BOOL descending);

// A non-zero flag sorts descending, zero ascending.
void SortIntArray(CArray<int>& array, BOOL descending);
void SortIntArray(CArray<int, int>& array, BOOL descending);
