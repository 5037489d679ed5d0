// The texts the book prints, by name, as the GBK bytes it writes. The book
// only names them: the program's front defines them (console/texts*.cc), with
// each text's wording beside its bytes, and the edition a program is built as
// words the listing header and the two telephone prompts.
#pragma once

#include <string_view>

// The listing.
extern const std::string_view kListHeader;  // edition text
extern const std::string_view kNotFound;
extern const std::string_view kNoContacts;

// The commands' prompts and answers.
extern const std::string_view kBookFull;
extern const std::string_view kAskNewContact;
extern const std::string_view kAskChangedContact;
extern const std::string_view kAskFindName;
extern const std::string_view kAskDeleteName;
extern const std::string_view kAskChangeName;
extern const std::string_view kPromptName;
extern const std::string_view kPromptHometown;
extern const std::string_view kPromptEmail;
extern const std::string_view kPromptPhone1;  // edition text
extern const std::string_view kPromptPhone2;  // edition text
extern const std::string_view kContact;
extern const std::string_view kDeleted;
extern const std::string_view kChanged;

// A refused word: the field's label (its prompt less kColon), then why.
extern const std::string_view kColon;
extern const std::string_view kAtMost9Bytes;
extern const std::string_view kAtMost12Bytes;
extern const std::string_view kNotUtf8Text;
extern const std::string_view kHasNoGbkForm;
extern const std::string_view kNotGbkText;
extern const std::string_view kHasControl;
