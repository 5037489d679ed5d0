// The texts the book prints, by name, as the GBK bytes it writes. Each text's
// wording stands beside its bytes in texts.inc, the texts both editions share,
// and in texts_main.inc or texts_early.inc, the two telephone fields' labels:
// the edition texts file a program links (texts_main.cc or texts_early.cc)
// picks its edition. The listing header and the prompts are made of the
// fields' labels (record.h).
#pragma once

#include "io/text.h"

// The listing.
extern const Text kNotFound;
extern const Text kNoContacts;

// The commands' prompts and answers.
extern const Text kBookFull;
extern const Text kAskNewContact;
extern const Text kAskChangedContact;
extern const Text kAskFindName;
extern const Text kAskDeleteName;
extern const Text kAskChangeName;
extern const Text kContact;
extern const Text kDeleted;
extern const Text kChanged;

// The fields' labels; a field's prompt is its label and kColon.
extern const Text kLabelName;
extern const Text kLabelHometown;
extern const Text kLabelEmail;
extern const Text kLabelPhone1;  // edition text
extern const Text kLabelPhone2;  // edition text
extern const Text kColon;

// A refused word: the field's label, then why. Too long: kAtMost, the field's
// longest text in bytes, kBytesThat, the Chinese characters that makes,
// kChineseCharacters.
extern const Text kAtMost;
extern const Text kBytesThat;
extern const Text kChineseCharacters;
extern const Text kNotUtf8Text;
extern const Text kHasNoGbkForm;
extern const Text kNotGbkText;
extern const Text kHasControl;
