// ParseCommandLine and UsageText.
#include "document_tools/CommandLine.h"

#include "platform/base/codepage.h"

CStrings ParseCommandLine(const std::vector<std::string>& arguments, const CString& currentFolder,
                          BOOL& preface) {
  CStrings files;
  for (const std::string& argument : arguments) {
    if (argument == "/NoVText") {
      preface = FALSE;
      continue;
    }
    const bool slash = !argument.empty() && argument[0] == '/';
    // A slash piece without a second slash, such as /x.rtf, is dropped as a switch before the
    // length check.
    if (slash && argument.find('/', 1) == std::string::npos) continue;
    const CString piece(Utf8ToCp1252(argument));
    // The length is taken after conversion to the single-byte code page, so pieces such as ab or
    // c: are skipped.
    if (piece.GetLength() <= 2) continue;
    if (slash) {
      files.Add(PathFromLinux(argument));
    } else if (piece[0] == '\\') {
      files.Add(piece);
    } else {
      CString path = currentFolder;
      if (path.IsEmpty() || path[path.GetLength() - 1] != '\\') path += '\\';
      files.Add(path + PathFromLinux(argument));
    }
  }
  return files;
}

CString UsageText(const CString& programName) {
  return "Aufrufkonvention:\n" + programName +
         " [Pfad]\\RTFDatei1.rtf [[Pfad]\\RTFDatei2.rtf] [/NoVText]";
}
