// The word-processor automation objects the document tools call: the application, its active
// document and selection, and the two ways to obtain one (attach to a running office, create one).
#pragma once

#include <memory>
#include <optional>

#include "platform/base/cstring.h"

namespace word {

// An automation error as the caller sees it: the error number and the office's message.
struct AutomationError {
  long number = 0;
  CString description;
};

// The object cannot be created (no office running to attach to, or none could be started).
constexpr long kCannotCreateObject = 429;
// Any call on an obtained object that fails.
constexpr long kCallFailed = 440;

constexpr long wdFormatDocumentDefault = 16;
constexpr long wdExportFormatPDF = 17;
constexpr long wdDoNotSaveChanges = 0;

// The parameters of ActiveDocument.ExportAsFixedFormat, in the order the object model names them.
struct FixedFormatExport {
  CString OutputFileName;
  long ExportFormat = wdExportFormatPDF;
  bool OpenAfterExport = false;
  long OptimizeFor = 0;
  long Range = 0;
  long From = 1;
  long To = 1;
  long Item = 0;
  bool IncludeDocProps = false;
  bool KeepIRM = true;
  long CreateBookmarks = 0;
  bool DocStructureTags = true;
  bool BitmapMissingFonts = true;
  bool UseISO19005_1 = false;
};

// One application object. The document calls act on the active document, the one opened last.
// Every call throws AutomationError with kCallFailed when it fails; destruction releases the
// object.
class Application {
 public:
  virtual ~Application() = default;

  // Documents.Open; parameters left empty are omitted.
  virtual void DocumentsOpen(const CString& fileName, std::optional<bool> revert = {},
                             std::optional<bool> noEncodingDialog = {}) = 0;
  // Selection.InsertFile at the selection, which after opening is the start of the document.
  virtual void SelectionInsertFile(const CString& fileName) = 0;
  // ActiveDocument.Fields.Update.
  virtual void FieldsUpdate() = 0;
  // ActiveDocument.TablesOfContents: the count and UpdatePageNumbers of entry index (from 1).
  virtual long TablesOfContentsCount() = 0;
  virtual void TableOfContentsUpdatePageNumbers(long index) = 0;
  // ActiveDocument.ActiveWindow.View.FieldShading.
  virtual void SetFieldShading(long shading) = 0;
  // ActiveDocument.Save, SaveAs2, ExportAsFixedFormat and Close.
  virtual void Save() = 0;
  virtual void SaveAs2(const CString& fileName, long fileFormat) = 0;
  virtual void ExportAsFixedFormat(const FixedFormatExport& arguments) = 0;
  virtual void Close(std::optional<long> saveChanges = {}) = 0;
  // The application's Visible, WindowState, Activate, DisplayAlerts and Quit.
  virtual void SetVisible(bool visible) = 0;
  virtual void SetWindowState(long state) = 0;
  virtual void Activate() = 0;
  virtual void SetDisplayAlerts(long alerts) = 0;
  virtual void Quit() = 0;
};

// Where a created application runs: on the one place per user that later starts attach to, or
// on its own, which nobody else can attach to.
enum class Instance { Shared, Private };

// Obtains application objects. Both calls throw AutomationError with kCannotCreateObject.
class Automation {
 public:
  virtual ~Automation() = default;
  // Attaches to the office that runs at the shared place.
  virtual std::unique_ptr<Application> GetObject() = 0;
  virtual std::unique_ptr<Application> CreateObject(Instance instance) = 0;
};

// The real office, driven through the helper script beside the library.
VEX_EXPORT std::unique_ptr<Automation> OfficeAutomation();

}  // namespace word
