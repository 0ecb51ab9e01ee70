// The suite's XML document library: documents and elements as int handles, 0 meaning none.
// Tags, attribute names and values are Windows-1252 text; paths are in inside form.
//
// A handle of a closed document, of a deleted element or of an element inside a deleted subtree
// is dead, and every call treats it like 0, so lookups can be chained without checks.
#pragma once

#include "platform/base/export.h"
#include "platform/base/types.h"

extern "C" {

// Documents
// Large attributes and texts open, entities with them as long as their expansion stays bounded;
// elements nest at most 2048 levels and carry at most 4096 attributes, in what opens and in what
// is saved, so every saved file opens again. A save killed half-way leaves a temporary file
// beside the target, which the next open or save of the target removes.
VEX_EXPORT int RUDAV_OpenDoc(LPCTSTR path);    // 0 for a missing or ill-formed file
VEX_EXPORT int RUDAV_CreateDoc(LPCTSTR path);  // root "root"; nothing written before the save
VEX_EXPORT int RUDAV_SaveDoc(int doc);         // non-zero on success; never harms the old file
VEX_EXPORT void RUDAV_CloseDoc(int doc);
VEX_EXPORT int RUDAV_GetDocument(int element);
// The absolute path, backslashes; valid until the next call.
VEX_EXPORT LPCTSTR RUDAV_GetCompleteFileName(int doc);
VEX_EXPORT int RUDAV_GetRootElement(int doc);

// Navigation and structure
VEX_EXPORT int RUDAV_GetParentElement(int element);  // 0 above the root element
VEX_EXPORT int RUDAV_FindFirstChild(int element, LPCTSTR tag);
VEX_EXPORT int RUDAV_FindNextChild(int element, LPCTSTR tag);  // the next sibling with the tag
VEX_EXPORT int RUDAV_FindFirstChildWithAttr(int element, LPCTSTR attr, LPCTSTR value);
VEX_EXPORT int RUDAV_FindNextChildWithAttr(int element, LPCTSTR attr, LPCTSTR value);
VEX_EXPORT int RUDAV_AddChildElement(int element, LPCTSTR tag);  // appended as the last child
// Copies the source's attributes and children into the target; the source may lie in another
// document, or even inside the target.
VEX_EXPORT void RUDAV_CloneElementTree(int source, int target);
VEX_EXPORT void RUDAV_DeleteElement(int element);
VEX_EXPORT void RUDAV_DeleteAttr(int element, LPCTSTR attr);

// Attributes. A missing attribute reads as "", 0 or 0.0. The text is valid until the next call.
VEX_EXPORT LPCTSTR RUDAV_GetString(int element, LPCTSTR attr);
VEX_EXPORT int RUDAV_GetInt(int element, LPCTSTR attr);
VEX_EXPORT double RUDAV_GetDouble(int element, LPCTSTR attr);
VEX_EXPORT double RUDAV_GetDoubleWithDefault(int element, LPCTSTR attr, double defaultValue,
                                             int unused);
// Each creates or replaces the attribute; non-zero on success.
VEX_EXPORT int RUDAV_SetString(int element, LPCTSTR attr, LPCTSTR value);
VEX_EXPORT int RUDAV_SetInt(int element, LPCTSTR attr, int value);
VEX_EXPORT int RUDAV_SetDouble(int element, LPCTSTR attr, double value);
VEX_EXPORT int RUDAV_SetBinData(int element, LPCTSTR attr, int count, const void* data, int unused);

// 16 bytes that depend only on the element's content and its subtree; element 0 gives zeros.
VEX_EXPORT void RUDAV_GetFingerPrint(int element, BYTE* digest);

}  // extern "C"
