// CString: clamping of out-of-range arguments, Windows printf widths, Windows-1252 case mapping.
#include "platform/base/cstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/exceptions.h"

namespace {

struct TextCase {
  const char* call;
  CString got;
  const char* want;
};

struct IndexCase {
  const char* call;
  int got;
  int want;
};

void ExpectRows(const std::vector<TextCase>& rows) {
  for (const TextCase& row : rows) EXPECT_EQ(row.got.str(), std::string(row.want)) << row.call;
}

void ExpectRows(const std::vector<IndexCase>& rows) {
  for (const IndexCase& row : rows) EXPECT_EQ(row.got, row.want) << row.call;
}

// The result starts with old text, so every row also checks that FormatV replaces the contents
// instead of appending.
CString Fmt(LPCTSTR format, ...) {
  va_list args;
  va_start(args, format);
  CString result("old contents");
  result.FormatV(format, args);
  va_end(args);
  return result;
}

// Reads the byte as unsigned, so values above 0x7F compare as 128 to 255.
unsigned char ByteAt(const CString& s, int index) {
  return static_cast<unsigned char>(s.GetAt(index));
}

TEST(CStringTest, ConstructionAndAssignment) {
  EXPECT_TRUE(CString(static_cast<LPCTSTR>(nullptr)).IsEmpty());
  EXPECT_EQ(CString("Stahl", 3).str(), "Sta");
  EXPECT_EQ(CString("a\0b", 3).GetLength(), 3);
  EXPECT_EQ(CString('-', 3).str(), "---");
  // A negative repeat count gives an empty string instead of throwing.
  EXPECT_TRUE(CString('-', -1).IsEmpty());
  // A null pointer alone makes an empty string, but a null pointer with a length throws, as does a
  // negative length.
  EXPECT_THROW(CString(static_cast<LPCTSTR>(nullptr), 2), CInvalidArgException);
  EXPECT_THROW(CString("abc", -1), CInvalidArgException);

  CString s("abc");
  s = '\0';  // assigned as a one-letter C string, as MFC does
  EXPECT_TRUE(s.IsEmpty());
  s = static_cast<LPCTSTR>(nullptr);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringTest, ExtractionClampsLikeMfc) {
  const CString s("Stahlbeton");
  // Out-of-range arguments are clamped, not rejected. Mid(-2, 3) moves the start to 0 and keeps
  // the count, giving "Sta". Mid(8, 10) stops at the end after two letters. A negative count, or a
  // start at or past the length, gives an empty string. Mid(5, INT_MAX) must give the rest even
  // though 5 + INT_MAX does not fit in an int.
  ExpectRows({
      {"Mid(5)", s.Mid(5), "beton"},
      {"Mid(0)", s.Mid(0), "Stahlbeton"},
      {"Mid(-3)", s.Mid(-3), "Stahlbeton"},
      {"Mid(10)", s.Mid(10), ""},
      {"Mid(11)", s.Mid(11), ""},
      {"Mid(2,3)", s.Mid(2, 3), "ahl"},
      {"Mid(-2,3)", s.Mid(-2, 3), "Sta"},
      {"Mid(8,10)", s.Mid(8, 10), "on"},
      {"Mid(3,-1)", s.Mid(3, -1), ""},
      {"Mid(20,2)", s.Mid(20, 2), ""},
      {"Mid(5,INT_MAX)", s.Mid(5, INT_MAX), "beton"},
      {"Left(3)", s.Left(3), "Sta"},
      {"Left(0)", s.Left(0), ""},
      {"Left(-1)", s.Left(-1), ""},
      {"Left(99)", s.Left(99), "Stahlbeton"},
      {"Right(5)", s.Right(5), "beton"},
      {"Right(-1)", s.Right(-1), ""},
      {"Right(99)", s.Right(99), "Stahlbeton"},
      {"SpanIncluding digits", CString("12.5 kN").SpanIncluding("0123456789."), "12.5"},
      {"SpanIncluding none", CString("12.5 kN").SpanIncluding("x"), ""},
      {"SpanExcluding blank", CString("12.5 kN").SpanExcluding(" "), "12.5"},
      {"SpanExcluding none", CString("12.5 kN").SpanExcluding("x"), "12.5 kN"},
  });
}

TEST(CStringTest, SearchReturnsMinusOneOutOfRange) {
  const CString s("Stahlbeton");
  // Unlike Mid, a negative start is not clamped: Find('t', -1) gives -1. An empty pattern matches
  // at the start index, and a null pattern finds nothing.
  ExpectRows({
      {"Find('t')", s.Find('t'), 1},
      {"Find('t',2)", s.Find('t', 2), 7},
      {"Find('t',8)", s.Find('t', 8), -1},
      {"Find('t',10)", s.Find('t', 10), -1},
      {"Find('t',99)", s.Find('t', 99), -1},
      {"Find('t',-1)", s.Find('t', -1), -1},
      {"Find(\"be\")", s.Find("be"), 5},
      {"Find(\"be\",6)", s.Find("be", 6), -1},
      {"Find(\"on\",10)", s.Find("on", 10), -1},
      {"Find(\"on\",11)", s.Find("on", 11), -1},
      {"Find(\"\",3)", s.Find("", 3), 3},
      {"Find(NULL)", s.Find(static_cast<LPCTSTR>(nullptr)), -1},
      {"ReverseFind('t')", s.ReverseFind('t'), 7},
      {"ReverseFind('x')", s.ReverseFind('x'), -1},
      {"FindOneOf(\"bh\")", s.FindOneOf("bh"), 3},
      {"FindOneOf(\"xyz\")", s.FindOneOf("xyz"), -1},
  });
}

TEST(CStringTest, ReplaceCountsNonOverlappingMatches) {
  struct Case {
    const char* text;
    const char* oldText;
    const char* newText;
    const char* want;
    int count;
  };
  // Matches are taken left to right without overlap. In "aaa" the match at 0 uses two letters and
  // the search goes on at index 2, where "aa" no longer fits, so one replacement gives "ba".
  // Inserted text is not searched again. A null new text deletes the matches, and an empty or null
  // old text changes nothing.
  const Case cases[] = {
      {"a;b;c", ";", ", ", "a, b, c", 2},
      {"aaa", "aa", "b", "ba", 1},
      {"ab", "ab", "abab", "abab", 1},
      {"abcabc", "bc", nullptr, "aa", 2},
      {"abc", "x", "y", "abc", 0},
      {"abc", "", "x", "abc", 0},
      {"abc", nullptr, "x", "abc", 0},
  };
  for (const Case& c : cases) {
    CString s(c.text);
    EXPECT_EQ(s.Replace(c.oldText, c.newText), c.count)
        << c.text << " / " << (c.oldText ? c.oldText : "NULL");
    EXPECT_EQ(s.str(), c.want) << c.text;
  }

  CString s("a.b.c");
  EXPECT_EQ(s.Replace('.', ','), 2);
  EXPECT_EQ(s.str(), "a,b,c");
  // Replacing a character with itself reports no replacements.
  EXPECT_EQ(s.Replace(',', ','), 0);
  EXPECT_EQ(s.Remove(','), 2);
  EXPECT_EQ(s.str(), "abc");

  // The old text may be the string itself.
  CString self("ab");
  EXPECT_EQ(self.Replace(self.GetString(), "x"), 1);
  EXPECT_EQ(self.str(), "x");
}

TEST(CStringTest, InsertAndDeleteClampAndReturnNewLength) {
  struct Case {
    const char* call;
    int (*run)(CString&);
    const char* want;
    int length;
  };
  // Positions are clamped. Insert(-5) inserts at 0 and Insert(99) appends. Delete(-1, 2) starts at
  // 0 and removes two letters. A start past the end, or a negative count, deletes nothing. Each
  // call returns the new length.
  const Case cases[] = {
      {"Insert(1,'x')", [](CString& s) { return s.Insert(1, 'x'); }, "axbc", 4},
      {"Insert(-5,'x')", [](CString& s) { return s.Insert(-5, 'x'); }, "xabc", 4},
      {"Insert(99,\"de\")", [](CString& s) { return s.Insert(99, "de"); }, "abcde", 5},
      {"Insert(1,NULL)", [](CString& s) { return s.Insert(1, static_cast<LPCTSTR>(nullptr)); },
       "abc", 3},
      {"Delete(1)", [](CString& s) { return s.Delete(1); }, "ac", 2},
      {"Delete(-1,2)", [](CString& s) { return s.Delete(-1, 2); }, "c", 1},
      {"Delete(2,99)", [](CString& s) { return s.Delete(2, 99); }, "ab", 2},
      {"Delete(5,1)", [](CString& s) { return s.Delete(5, 1); }, "abc", 3},
      {"Delete(1,-1)", [](CString& s) { return s.Delete(1, -1); }, "abc", 3},
  };
  for (const Case& c : cases) {
    CString s("abc");
    EXPECT_EQ(c.run(s), c.length) << c.call;
    EXPECT_EQ(s.str(), c.want) << c.call;
  }
}

TEST(CStringTest, TokenizeWalk) {
  // Each step: the token returned and start afterwards.
  const CString s("  a, b,,c ");
  int start = 0;
  // Leading delimiters are skipped, and start is set one past the delimiter that ends the token.
  // "a" ends at index 3, so start becomes 4; "b" gives 7 and "c" gives 10. At the length the call
  // returns empty and sets start to -1.
  const std::pair<const char*, int> steps[] = {{"a", 4}, {"b", 7}, {"c", 10}, {"", -1}};
  for (const auto& [token, next] : steps) {
    EXPECT_EQ(s.Tokenize(" ,", start).str(), token);
    EXPECT_EQ(start, next) << "after " << token;
  }
}

TEST(CStringTest, TokenizeCases) {
  struct Case {
    const char* text;
    const char* tokens;
    int start;
    std::vector<std::string> want;
  };
  // A start below 0 or at or past the length ends the walk at once with start -1. Empty or null
  // delimiters return the rest from start as one token.
  const Case cases[] = {
      {"a;b", ";", 0, {"a", "b"}},
      {";;;", ";", 0, {}},
      {"", ";", 0, {}},
      {"a;b", ";", 2, {"b"}},
      {"a;b", ";", 3, {}},
      {"a;b", ";", 99, {}},
      {"a;b", ";", -3, {}},
      {"abc", "", 1, {"bc"}},
      {"abc", nullptr, 0, {"abc"}},
  };
  for (const Case& c : cases) {
    const CString s(c.text);
    int start = c.start;
    std::vector<std::string> got;
    // guard caps the loop at ten calls, so a Tokenize that never sets -1 fails instead of looping
    // for ever.
    for (int guard = 0; guard < 10; ++guard) {
      CString token = s.Tokenize(c.tokens, start);
      if (start == -1) {
        EXPECT_TRUE(token.IsEmpty()) << c.text;
        break;
      }
      got.push_back(token.str());
    }
    EXPECT_EQ(start, -1) << c.text << " from " << c.start;
    EXPECT_EQ(got, c.want) << c.text << " from " << c.start;
  }
}

TEST(CStringTest, FormatUsesWindowsIntegerWidths) {
  const LONG negative = -123456;
  const DWORD allBits = 0xFFFFFFFFu;
  const LONGLONG big = -9000000000LL;
  // Each row passes the argument type the Windows size prefix names, and the output shows it was
  // read at that size. %hd narrows to short, so 70000 minus 65536 prints 4464. The %li after a
  // double checks that later arguments stay aligned. %16.16le gives 22 characters, wider than 16,
  // so there is no padding.
  ExpectRows({
      {"%ld", Fmt("%ld", negative), "-123456"},
      {"%ld %ld", Fmt("%ld %ld", LONG(-1), LONG(7)), "-1 7"},
      {"%lu", Fmt("%lu", allBits), "4294967295"},
      {"%lx", Fmt("%lx", allBits), "ffffffff"},
      {"%#010lX", Fmt("%#010lX", DWORD(0xBEEF)), "0X0000BEEF"},
      {"%li after double", Fmt("%.1f %li %s", 2.5, LONG(-2), "x"), "2.5 -2 x"},
      {"%I64d", Fmt("%I64d", big), "-9000000000"},
      {"%I64u", Fmt("%I64u", ULONGLONG(18446744073709551615ULL)), "18446744073709551615"},
      {"%I64X", Fmt("%I64X", ULONGLONG(0x123456789AULL)), "123456789A"},
      {"%I32d", Fmt("%I32d", -5), "-5"},
      {"%lld", Fmt("%lld", big), "-9000000000"},
      {"%hd", Fmt("%hd", 70000), "4464"},
      {"%-20s", Fmt("%-20s|", "Stahl"), "Stahl               |"},
      {"%.2lf", Fmt("%.2lf", 3.14159), "3.14"},
      {"%16.16le", Fmt("%16.16le", 1234.5), "1.2345000000000000e+03"},
      {"%5.1f%%", Fmt("%5.1f%%", 12.34), " 12.3%"},
      {"%*.*f", Fmt("%*.*f", 8, 2, 3.14159), "    3.14"},
      {"%-*ld", Fmt("%-*ld|", 5, LONG(42)), "42   |"},
      {"%c", Fmt("%c%s", 'ä', "ß"), "äß"},
      {"%s NULL", Fmt("%s", static_cast<const char*>(nullptr)), "(null)"},
      {"no conversion", Fmt("100%%"), "100%"},
  });
}

TEST(CStringTest, FormatLongAndSelfReferencingArguments) {
  const std::string longText(5000, 'x');
  // The 5000 letters plus two brackets must come back whole.
  EXPECT_EQ(Fmt("<%s>", longText.c_str()).GetLength(), 5002);

  CString s("ab");
  // Both arguments point into s, which Format replaces, and the expected "ab-ab" shows they were
  // read as the old text.
  s.Format("%s-%s", s.GetString(), static_cast<LPCTSTR>(s));
  EXPECT_EQ(s.str(), "ab-ab");
  // AppendFormat reads its own current text as an argument too: "ab-ab" gains "/ab-ab/-3".
  s.AppendFormat("/%s/%ld", s.GetString(), LONG(-3));
  EXPECT_EQ(s.str(), "ab-ab/ab-ab/-3");
}

TEST(CStringTest, CaseMappingIsWindows1252) {
  CString s("zeile löschen");
  s.MakeUpper();
  EXPECT_EQ(s.str(), "ZEILE LÖSCHEN");
  // The umlaut is one byte in Windows-1252, so index 7 holds it, and its byte value shows which
  // case form was written.
  EXPECT_EQ(ByteAt(s, 7), 0xD6);
  s.MakeLower();
  EXPECT_EQ(s.str(), "zeile löschen");
  EXPECT_EQ(ByteAt(s, 7), 0xF6);

  // Pairs of lower and upper bytes, each checked in both directions.
  const std::pair<unsigned char, unsigned char> pairs[] = {
      {'a', 'A'}, {'z', 'Z'}, {0xE4, 0xC4}, {0xE0, 0xC0}, {0xFE, 0xDE},
      {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F},
  };
  for (const auto& [lower, upper] : pairs) {
    EXPECT_EQ(static_cast<unsigned char>(CharUpper1252(static_cast<char>(lower))), upper)
        << int(lower);
    EXPECT_EQ(static_cast<unsigned char>(CharLower1252(static_cast<char>(upper))), lower)
        << int(upper);
  }
  // ß and µ have no capital in Windows-1252; ÷ and × sit among the letters but are not letters.
  for (int same : {0xDF, 0xB5, 0xF7, 0xD7, int('1'), int('@'), int('['), 0x83}) {
    EXPECT_EQ(static_cast<unsigned char>(CharUpper1252(static_cast<char>(same))), same) << same;
    EXPECT_EQ(static_cast<unsigned char>(CharLower1252(static_cast<char>(same))), same) << same;
  }
  // Over all bytes the two mappings are inverse and each moves exactly the 60 cased letters.
  int upperMoves = 0;
  int lowerMoves = 0;
  for (int c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    if (CharUpper1252(ch) != ch) {
      ++upperMoves;
      // Every moved byte must map back, so no two bytes share one upper or lower form.
      EXPECT_EQ(CharLower1252(CharUpper1252(ch)), ch) << c;
    }
    if (CharLower1252(ch) != ch) {
      ++lowerMoves;
      EXPECT_EQ(CharUpper1252(CharLower1252(ch)), ch) << c;
    }
  }
  EXPECT_EQ(upperMoves, 60);
  EXPECT_EQ(lowerMoves, 60);
}

TEST(CStringTest, CompareIsUnsignedBytewiseAndNoCaseFolds1252) {
  // Folding maps one byte to one byte, so Ü matches ü, but ß is never expanded to two letters.
  EXPECT_EQ(CString("Übergabe").CompareNoCase("üBERGABE"), 0);
  EXPECT_NE(CString("Straße").CompareNoCase("STRASSE"), 0);
  // The rows expect exactly -1, 0 or 1. Bytes compare unsigned, so the one-byte ä, above 0x7F,
  // sorts after z. CompareNoCase folds to lower case: '_' is below 'a' and gives -1, where folding
  // to upper would put it above 'A'.
  ExpectRows({
      {"a<b", CString("a").Compare("b"), -1},
      {"equal", CString("Maß").Compare("Maß"), 0},
      {"ä>z unsigned", CString("ä").Compare("z"), 1},
      {"prefix", CString("ab").Compare("abc"), -1},
      {"NULL is empty", CString().Compare(nullptr), 0},
      {"case differs", CString("a").Compare("A"), 1},
      {"nocase ä/Ä", CString("ä").CompareNoCase("Ä"), 0},
      {"nocase folds to lower", CString("_").CompareNoCase("A"), -1},
      {"nocase ß stays", CString("ß").CompareNoCase("SS"), 1},
  });
  EXPECT_TRUE(CString("Beton") < CString("Stahl"));
  EXPECT_TRUE("Stahl" == CString("Stahl"));
  EXPECT_TRUE(CString("Stahl") != "stahl");
}

TEST(CStringTest, TrimFamily) {
  // With no argument, Trim strips space, tab, vertical tab, form feed, CR and LF. A set argument
  // strips any of its characters from the ends only, so the inner dash stays. A null set strips
  // nothing.
  ExpectRows({
      {"Trim()", CString(" \t\v\f Wert \r\n").Trim(), "Wert"},
      {"TrimLeft()", CString("  Wert \r\n").TrimLeft(), "Wert \r\n"},
      {"TrimRight()", CString("  Wert \r\n").TrimRight(), "  Wert"},
      {"Trim() all blank", CString(" \t ").Trim(), ""},
      {"Trim('x')", CString("xxaxx").Trim('x'), "a"},
      {"TrimLeft('x')", CString("xxaxx").TrimLeft('x'), "axx"},
      {"TrimRight('x')", CString("xxaxx").TrimRight('x'), "xxa"},
      {"Trim(\"*-\")", CString("*-a-b-*").Trim("*-"), "a-b"},
      {"Trim(NULL)", CString(" a ").Trim(static_cast<LPCTSTR>(nullptr)), " a "},
  });
}

TEST(CStringTest, GetAtAndSetAtCheckIndex) {
  CString s("abc");
  EXPECT_EQ(s.GetAt(0), 'a');
  EXPECT_EQ(s[2], 'c');
  EXPECT_EQ(s.GetAt(3), '\0');  // MFC lets the terminator be read
  EXPECT_THROW(s.GetAt(-1), CInvalidArgException);
  EXPECT_THROW(s.GetAt(4), CInvalidArgException);
  EXPECT_THROW(s[4], CInvalidArgException);
  // SetAt accepts only 0 to length minus one, one index fewer than GetAt, so the terminator cannot
  // be overwritten.
  EXPECT_THROW(s.SetAt(3, 'x'), CInvalidArgException);
  EXPECT_THROW(s.SetAt(-1, 'x'), CInvalidArgException);
  s.SetAt(1, 'ü');
  EXPECT_EQ(s.str(), "aüc");
}

TEST(CStringTest, GetBufferReleaseBufferRoundTrip) {
  CString s("alt");
  // GetBuffer(20) keeps the old text at the start of the larger buffer.
  char* p = s.GetBuffer(20);
  EXPECT_EQ(std::string(p, 3), "alt");
  std::strcpy(p, "Querschnitt");
  // ReleaseBuffer with no length takes the length from the first NUL, here 11.
  s.ReleaseBuffer();
  EXPECT_EQ(s.str(), "Querschnitt");
  EXPECT_EQ(s.GetLength(), 11);

  s.GetBuffer(0);
  // An explicit length cuts the text to four letters without needing a NUL.
  s.ReleaseBuffer(4);
  EXPECT_EQ(s.str(), "Quer");

  // The full requested length and the NUL after it may be written.
  CString filled;
  p = filled.GetBuffer(8);
  std::memset(p, 'x', 8);
  p[8] = '\0';
  filled.ReleaseBuffer();
  EXPECT_EQ(filled.str(), "xxxxxxxx");

  // GetBufferSetLength sets the length to 3 at once, so str() is right with no ReleaseBuffer.
  p = filled.GetBufferSetLength(3);
  std::memcpy(p, "xyz", 3);
  EXPECT_EQ(filled.str(), "xyz");

  // GetBuffer() with no argument gives the current text for writing in place; a negative length
  // throws.
  filled.GetBuffer()[0] = 'X';
  EXPECT_EQ(filled.str(), "Xyz");
  EXPECT_THROW(filled.GetBuffer(-1), CInvalidArgException);
}

TEST(CStringTest, Concatenation) {
  EXPECT_EQ(("a" + CString("b") + 'c').str(), "abc");
  EXPECT_EQ(('x' + CString("y") + CString("z")).str(), "xyz");

  CString s("ab");
  // Appending a string to itself doubles it: "ab" becomes "abab".
  s += s;
  s += "c";
  s += 'd';
  s.AppendChar('e');
  EXPECT_EQ(s.str(), "ababcde");
  s.Append(s.GetString());
  EXPECT_EQ(s.str(), "ababcdeababcde");

  CString cut;
  // Append with a count takes at most that many characters, here three of "Stahl".
  cut.Append("Stahl", 3);
  cut.Append("a\0bc", 4);  // stops at the NUL as MFC does
  EXPECT_EQ(cut.str(), "Staa");
  EXPECT_EQ(CString("abc").MakeReverse().str(), "cba");
}

// Stands for the window stand-in's string tables.
BOOL LoadFromTable(UINT id, CString& text) {
  if (id != 7) {
    text = "spoilt";  // a loader may touch the text even when it fails
    return FALSE;
  }
  text = "Träger";
  return TRUE;
}

TEST(CStringTest, LoadStringGoesThroughTheInstalledLoader) {
  CString text("vorher");
  EXPECT_FALSE(text.LoadString(7));  // nobody installed one
  EXPECT_EQ(text.str(), "vorher");
  AfxSetStringLoader(&LoadFromTable);
  // The loader writes into text for id 8 and fails, yet text keeps "vorher", so LoadString changes
  // the string only when loading succeeds.
  EXPECT_FALSE(text.LoadString(8));
  EXPECT_EQ(text.str(), "vorher");
  EXPECT_TRUE(text.LoadString(7));
  EXPECT_EQ(text.str(), "Träger");
  // The loader is process-wide state, so it is reset here and later tests start without one.
  AfxSetStringLoader(nullptr);
  EXPECT_FALSE(text.LoadString(7));
}

}  // namespace
