#pragma once

#include "framework/services/XMLDocument.h"

#include <memory>
#include <string>

// The checksum that guards the players list and the player state files. The root of each such document holds
// its payload element and a "Checksum" element whose attribute "Value" is the checksum of the payload's text
// (rendered alone, with no indent), so line ends and indentation in the file do not enter it.

//! The payload: the last child of the document's root named payloadName; null when there is none.
std::shared_ptr<XMLDocument::XMLElement> FindPayload(const XMLDocument& document, const std::string& payloadName);

//! Each byte added as a signed 8-bit value, 256 taken off whenever the sum exceeds 256: "abc" gives 38, the single
//! byte 0xE9 gives -23.
int ComputeTextChecksum(const std::string& text);

//! The checksum of the element's text; -1 for a null element.
int ComputeChecksum(const std::shared_ptr<XMLDocument::XMLElement>& element);

//! Whether a loaded document's stored checksum (the first "Checksum" of the root with a "Value") equals the
//! checksum of its last payload element, -1 standing for either when it is missing. A reader error other than
//! "Failed to open file" fails, and so does a "Value" that does not start with a decimal integer.
bool VerifyChecksum(const XMLDocument& document, const std::string& payloadName);

//! Appends to the root a "Checksum" element whose "Value" is the checksum of the last payload element.
void AppendChecksum(XMLDocument& document, const std::string& payloadName);
