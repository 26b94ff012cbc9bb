#include "fuzz/support/FuzzSupport.h"

#include "framework/services/XMLDocument.h"

// An XML document loaded into the document model and written back out as text.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::WriteInput("doc.xml", data, size);
    XMLDocument document("Root");
    if (document.Load(path))
        document.GetRoot()->GetString(std::string());
    return 0;
}
