// The texts the book prints, by name, as the GBK bytes it writes. Each text's
// wording stands beside its bytes in texts.inc, the texts both editions share,
// and in texts_main.inc or texts_early.inc, the two telephone fields' labels:
// the edition texts file a program links (texts_main.cc or texts_early.cc)
// picks its edition. The listing header and the prompts are made of the
// fields' labels (record.h).
#pragma once

#include <string_view>

// The listing.
extern const std::string_view kNotFound;
extern const std::string_view kNoContacts;

// The commands' prompts and answers.
extern const std::string_view kBookFull;
extern const std::string_view kAskNewContact;
extern const std::string_view kAskChangedContact;
extern const std::string_view kAskFindName;
extern const std::string_view kAskDeleteName;
extern const std::string_view kAskChangeName;
extern const std::string_view kContact;
extern const std::string_view kDeleted;
extern const std::string_view kChanged;

// The fields' labels; a field's prompt is its label and kColon.
extern const std::string_view kLabelName;
extern const std::string_view kLabelHometown;
extern const std::string_view kLabelEmail;
extern const std::string_view kLabelPhone1;  // edition text
extern const std::string_view kLabelPhone2;  // edition text
extern const std::string_view kColon;

// A refused word: the field's label, then why. Too long: kAtMost, the field's
// longest text in bytes, kBytesThat, the Chinese characters that makes,
// kChineseCharacters.
extern const std::string_view kAtMost;
extern const std::string_view kBytesThat;
extern const std::string_view kChineseCharacters;
extern const std::string_view kNotUtf8Text;
extern const std::string_view kHasNoGbkForm;
extern const std::string_view kNotGbkText;
extern const std::string_view kHasControl;
