// CFenuHandler: the material editor's one access to the standard and the user material database.
// Lists categories, subcategories, norms and objects in priority order, loads material objects
// with a one-entry cache, creates missing levels, imports objects from other documents and
// starts the editor on one object.
//
// Names of categories, subcategories, norms and objects are the untranslated German keys. Every
// operation that takes a norm name reads "DIN 1045-I" as "DIN 1045-1".
#pragma once

#include "material_editor/FenuObj.h"
#include "platform/base/afx.h"

class CFenuHandler {
 public:
  // Appends the start lines to "<rootFolder>\startup.log" (the program's root folder when NULL)
  // and opens both databases.
  explicit CFenuHandler(LPCTSTR rootFolder = nullptr);
  virtual ~CFenuHandler();
  CFenuHandler(const CFenuHandler&) = delete;
  CFenuHandler& operator=(const CFenuHandler&) = delete;

  void OpenStandardDatabase(BOOL open);
  // With the edition flag set the user database is always closed first, and reopened in the
  // edition's file when open is TRUE.
  void OpenUserDatabase(BOOL open);
  void SetEditionFlag(int flag);

  // Names in priority order; a slot that no name took stays an empty text. Each returns the size.
  int ListCategories(CStringArray& names);
  int ListSubcategories(LPCTSTR kat, CStringArray& names);
  int ListNorms(LPCTSTR kat, LPCTSTR ukat, CStringArray& names);
  int ListObjectsByPriority(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, CStringArray& names);

  // A copy of the object, from the standard database when it has it; empty when not found.
  CFenuObj FindObject(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, LPCTSTR objekt);
  // The last object marked "default", else the first one; empty when the norm has none.
  CString GetDefaultObjectName(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm);
  // The last position of the default object in the object list; 0 when it is not there.
  int GetDefaultObjectIndex(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm);

  // The element in the standard (user 0) or user (user 1) database; 0 when a level is missing.
  int FindCategoryElement(LPCTSTR kat, int user);
  int FindSubcategoryElement(LPCTSTR kat, LPCTSTR ukat, int user);
  int FindNormElement(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, int user);
  // Creates each missing level; returns the norm element, 0 when that database is closed.
  int EnsureNormPath(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, int user);
  // Old names of reinforcing steels become today's names; other names stay.
  void MapLegacyObjectName(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, CString& objekt);
  // Saves the document that holds the element; FALSE when it could not be written.
  BOOL SaveDocument(int element);
  // Forgets the cached object, so that the next lookup reads the database again (after the
  // object was deleted, or changed behind the cache).
  void ClearCache() { m_cacheKey.Empty(); }

  // The value text of one property of the object FindObject gives; empty when missing.
  CString GetPropertyValue(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, LPCTSTR objekt,
                           LPCTSTR kurzname);
  // TRUE when any property element's "Wert01" reads as 0 (a text that is no number does).
  BOOL HasZeroValue(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, LPCTSTR objekt);
  // Takes an Objekt element of another document into the user database: a missing object is
  // created, one that differs from the user database's is copied as "name(document)" on request.
  // quiet non-zero asks nothing and shows nothing.
  void ImportObject(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, int element, int quiet);
  // Runs the editor program on the object and waits for it; the databases are closed meanwhile,
  // so that the editor can write them, and reopened as they were.
  void EditMaterial(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, LPCTSTR objekt, int makerMode);

  // Writes the whole material tree, with the properties of every level, into a text file a
  // person reads; FALSE when the file cannot be written, which then stays as it was.
  BOOL WriteProtocol(LPCTSTR path);

  // The root elements of the open databases; 0 while a database is closed.
  int GetStandardRoot() const { return m_roots[0]; }
  int GetUserRoot() const { return m_roots[1]; }

  // Root elements of the standard and the user database, then a 0 that ends every walk: while
  // the standard database is closed no lookup sees the user database.
  int m_roots[3] = {0, 0, 0};
  BYTE m_editionFlag = 0;
  CString m_cacheKey;  // "kat\ukat\norm\objekt" of the cached object; empty means none
  CFenuObj m_cache;

 private:
  int FindObjectElement(int root, const CString& kat, const CString& ukat, const CString& norm,
                        const CString& objekt) const;
  void CopyIntoUserDatabase(LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm, int element, LPCTSTR newName);
};

// The process's handler, built on first use.
CFenuHandler& TheFenuHandler();
