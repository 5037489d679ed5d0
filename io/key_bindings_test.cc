#include "io/key_bindings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readSource(const std::string& path) {
  std::ifstream file(std::string(ADDRBOOK_SOURCE_DIR) + "/" + path);
  EXPECT_TRUE(file) << path;
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> split(const std::string& text,
                               const std::string& separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string::npos;
       start = end + separator.size()) {
    parts.push_back(text.substr(start, end - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The keys of the README's table of keys: its first column.
std::set<std::string> readmeKeys() {
  std::istringstream lines(readSource("README.md"));
  std::set<std::string> keys;
  bool inTable = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| keys |", 0) == 0) {
      inTable = true;
    } else if (inTable && line.rfind("| ", 0) == 0) {
      if (line.rfind("| ---", 0) == 0) continue;
      std::string column = line.substr(2, line.find(" |", 2) - 2);
      for (const std::string& key : split(column, ", ")) keys.insert(key);
    } else if (inTable) {
      break;
    }
  }
  return keys;
}

// The keys a manual page lists in its section on typing at a terminal: the
// bold line after each .TP, the keys separated by `separator`, the names of
// keys as the page words them.
std::set<std::string> manualKeys(
    const std::string& path, const std::string& section,
    const std::string& separator,
    const std::vector<std::pair<std::string, std::string>>& words) {
  std::istringstream lines(readSource(path));
  std::set<std::string> keys;
  bool inSection = false;
  bool afterTp = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(".SH", 0) == 0) {
      inSection = line == ".SH " + section;
      continue;
    }
    if (!inSection) continue;
    if (afterTp && line.rfind(".B ", 0) == 0) {
      for (std::string key : split(line.substr(3), separator)) {
        for (const auto& [worded, name] : words) {
          size_t at = key.find(worded);
          if (at != std::string::npos) key.replace(at, worded.size(), name);
        }
        keys.insert(key);
      }
    }
    afterTp = line == ".TP";
  }
  return keys;
}

// Every key of the table is in `documented`, and every key documented is
// the table's, or one the terminal itself takes.
void expectTheTable(const std::set<std::string>& documented,
                    const std::string& document) {
  std::set<std::string> table;
  for (const Binding& binding : kBindings) {
    table.insert(binding.key.name());
    EXPECT_TRUE(documented.count(binding.key.name()) == 1)
        << document << " lacks " << binding.key.name() << " ("
        << binding.readlineName << ")";
  }
  for (std::string_view key : kTerminalKeys) table.insert(std::string(key));
  for (const std::string& key : documented) {
    EXPECT_TRUE(table.count(key) == 1)
        << document << " has " << key << ", which no key is";
  }
}

TEST(KeyBindings, EveryKeyIsDocumentedAndNoOther) {
  expectTheTable(readmeKeys(), "README.md");
  expectTheTable(
      manualKeys("man/addrbook.1.in", "TYPING AT A TERMINAL", ", ", {}),
      "man/addrbook.1.in");
  expectTheTable(manualKeys("man/zh_CN/addrbook.1.in",
                            "\xe5\x9c\xa8\xe7\xbb\x88\xe7\xab\xaf\xe4\xb8\x8a"
                            "\xe8\xbe\x93\xe5\x85\xa5",  // 在终端上输入
                            "\xe3\x80\x81",              // 、
                            {{"\xe5\xb7\xa6", "Left"},   // 左
                             {"\xe5\x8f\xb3", "Right"},  // 右
                             {"\xe4\xb8\x8a", "Up"},     // 上
                             {"\xe4\xb8\x8b", "Down"},   // 下
                             {"\xe9\x80\x80\xe6\xa0\xbc", "Backspace"},  // 退格
                             {"\xe5\x9b\x9e\xe8\xbd\xa6\xe9\x94\xae",
                              "Enter"}}),  // 回车键
                 "man/zh_CN/addrbook.1.in");
}

TEST(KeyBindings, EachKeyHasOneRow) {
  std::set<std::string> seen;
  for (const Binding& binding : kBindings) {
    // Two spellings of Alt+Backspace are one key to the documents.
    if (binding.key == Key::alt('\b')) continue;
    EXPECT_TRUE(seen.insert(binding.key.name()).second) << binding.key.name();
  }
}

}  // namespace
