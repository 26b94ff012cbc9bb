#include "src/Base/GameManager/PlayerChecksum.h"

#include "framework/services/CGameLog.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace
{

using Element = XMLDocument::XMLElement;

const char* const kChecksumName = "Checksum";
const char* const kValueAttribute = "Value";

// TinyXML's error ids that leave a document usable: none, and a file that could not be opened (the document then
// keeps its empty root).
constexpr int kNoError = 0;
constexpr int kFailedToOpenFile = 2;

// The stored value: -1 without a "Checksum" carrying a "Value"; nothing when the "Value" holds no number.
std::optional<long> StoredChecksum(const Element& root)
{
    for (const auto& child : root.GetChildren())
    {
        const auto value = child->GetName() == kChecksumName ? child->FindAttribute(kValueAttribute) : nullptr;
        if (!value)
            continue;
        const char* text = value->GetValue().c_str();
        char* end = nullptr;
        errno = 0;
        const long number = std::strtol(text, &end, 10);
        if (end == text || errno == ERANGE)
            return std::nullopt;
        return number;
    }
    return -1;
}

} // namespace

std::shared_ptr<Element> FindPayload(const XMLDocument& document, const std::string& payloadName)
{
    std::shared_ptr<Element> last;
    for (const auto& child : document.GetRoot()->GetChildren())
    {
        if (child->GetName() == payloadName)
            last = child;
    }
    return last;
}

int ComputeTextChecksum(const std::string& text)
{
    std::int32_t sum = 0;
    for (const char byte : text)
    {
        // A 32-bit sum that wraps: tens of megabytes of high bytes would otherwise overflow it.
        sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum) +
                                        static_cast<std::uint32_t>(static_cast<std::int8_t>(byte)));
        if (sum > 256)
            sum -= 256;
    }
    return sum;
}

int ComputeChecksum(const std::shared_ptr<Element>& element)
{
    return element ? ComputeTextChecksum(element->GetString(std::string())) : -1;
}

bool VerifyChecksum(const XMLDocument& document, const std::string& payloadName)
{
    const int error = document.GetErrorId();
    if (error != kNoError && error != kFailedToOpenFile)
        return false;
    const std::optional<long> stored = StoredChecksum(*document.GetRoot());
    return stored && *stored == ComputeChecksum(FindPayload(document, payloadName));
}

void AppendChecksum(XMLDocument& document, const std::string& payloadName)
{
    auto checksum = std::make_shared<Element>(kChecksumName);
    checksum->AddAttribute(kValueAttribute, ToString(ComputeChecksum(FindPayload(document, payloadName))));
    document.GetRoot()->AddElement(checksum);
}
