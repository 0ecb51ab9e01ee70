// Checks a written XML file with tools outside our code: xmllint for well-formedness and
// python3's xml.etree for what another reader sees.
#pragma once

#include <gtest/gtest.h>

#include <string>

// `xmllint --noout`: exit code 0 and no messages.
::testing::AssertionResult XmllintAccepts(const std::string& linuxPath);

// Evaluates a Python expression with `root` bound to the file's root element and gives its str()
// in UTF-8, or "<error: ...>" when python3 fails.
std::string PythonEtree(const std::string& linuxPath, const std::string& expression);
