#pragma once

#include "framework/tarn/expatppNesting.h"

#include <string>

namespace TarnFramework
{

// Base of the event-driven XML readers: collects the character data of the current element and reads whole
// files. A derived reader reads m_textBuffer in its own EndElement before calling the base one (or in
// StartElement before the base clears it).

class XMLParser : public expatppNesting
{
public:
    static constexpr std::size_t kMaxText = 511; //!< characters of one element's text that are kept

    XMLParser();

    void StartElement(const XML_Char* name, const XML_Char** attributes) override;
    void EndElement(const XML_Char* name) override;
    //! Appends the chunk unless it is empty, white space only, or starts with a tab; text beyond kMaxText
    //! characters is dropped.
    void CharacterData(const XML_Char* data, int length) override;

    void ClearText() { m_textBuffer.clear(); }

    //! Reads the file and feeds it to parser in blocks. A missing file, malformed XML or an exception from a
    //! handler is logged and gives false.
    static bool ParseFile(const std::string& path, XMLParser& parser);

protected:
    std::string m_textBuffer; //!< text of the innermost element whose end tag comes next
};

} // namespace TarnFramework
