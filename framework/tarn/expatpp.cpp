/*
 * Wraps an expat parser so its C callbacks reach virtual member handlers. The constructor
 * registers one trampoline per event with the object as user data; each trampoline runs its
 * handler through Guarded, KeepException records the first exception of a parse and stops the
 * parser, and Parse rethrows that exception only after XML_Parse has returned. The base handlers
 * do nothing, so a derived reader overrides just the events it needs.
 */
#include "framework/tarn/expatpp.h"

#include <exception>
#include <utility>

namespace
{

// The first exception a handler threw during the current XML_Parse call; parsing is synchronous and runs on
// the main thread only.
thread_local std::exception_ptr t_pendingException;

expatpp* Receiver(void* userData)
{
    // userData is the object set in the constructor, so the cast recovers it and calls reach
    // derived overrides.
    return static_cast<expatpp*>(userData);
}

void XMLCALL OnStartElement(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    expatpp* receiver = Receiver(userData);
    expatpp::Guarded(receiver, [&] { receiver->StartElement(name, attributes); });
}

void XMLCALL OnEndElement(void* userData, const XML_Char* name)
{
    expatpp* receiver = Receiver(userData);
    expatpp::Guarded(receiver, [&] { receiver->EndElement(name); });
}

void XMLCALL OnCharacterData(void* userData, const XML_Char* data, int length)
{
    expatpp* receiver = Receiver(userData);
    expatpp::Guarded(receiver, [&] { receiver->CharacterData(data, length); });
}

void XMLCALL OnProcessingInstruction(void* userData, const XML_Char* target, const XML_Char* data)
{
    expatpp* receiver = Receiver(userData);
    expatpp::Guarded(receiver, [&] { receiver->ProcessingInstruction(target, data); });
}

void XMLCALL OnDefault(void* userData, const XML_Char* data, int length)
{
    expatpp* receiver = Receiver(userData);
    expatpp::Guarded(receiver, [&] { receiver->DefaultHandler(data, length); });
}

int XMLCALL OnNotStandalone(void* userData)
{
    expatpp* receiver = Receiver(userData);
    // Stays 0 when the handler throws; expat treats 0 as a not-standalone error and stops.
    int result = 0;
    expatpp::Guarded(receiver, [&] { result = receiver->NotStandalone(); });
    return result;
}

void XMLCALL OnUnparsedEntityDecl(void* userData, const XML_Char* entityName, const XML_Char* base,
                                  const XML_Char* systemId, const XML_Char* publicId, const XML_Char* notationName)
{
    expatpp* receiver = Receiver(userData);
    expatpp::Guarded(receiver,
                     [&] { receiver->UnparsedEntityDecl(entityName, base, systemId, publicId, notationName); });
}

void XMLCALL OnNotationDecl(void* userData, const XML_Char* notationName, const XML_Char* base,
                            const XML_Char* systemId, const XML_Char* publicId)
{
    expatpp* receiver = Receiver(userData);
    expatpp::Guarded(receiver, [&] { receiver->NotationDecl(notationName, base, systemId, publicId); });
}

void XMLCALL OnStartNamespace(void* userData, const XML_Char* prefix, const XML_Char* uri)
{
    expatpp* receiver = Receiver(userData);
    expatpp::Guarded(receiver, [&] { receiver->StartNamespace(prefix, uri); });
}

void XMLCALL OnEndNamespace(void* userData, const XML_Char* prefix)
{
    expatpp* receiver = Receiver(userData);
    expatpp::Guarded(receiver, [&] { receiver->EndNamespace(prefix); });
}

} // namespace

expatpp::expatpp(bool createParser)
{
    if (!createParser)
        return;
    // With no parser the object stays unusable: Parse gives XML_STATUS_ERROR and the error code
    // reads as out of memory.
    m_parser = XML_ParserCreate(nullptr);
    if (!m_parser)
        return;
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, OnStartElement, OnEndElement);
    XML_SetCharacterDataHandler(m_parser, OnCharacterData);
    XML_SetProcessingInstructionHandler(m_parser, OnProcessingInstruction);
    // With a default handler set, expat passes references to internal general entities to it
    // instead of expanding them.
    XML_SetDefaultHandler(m_parser, OnDefault);
    XML_SetUnparsedEntityDeclHandler(m_parser, OnUnparsedEntityDecl);
    XML_SetNotationDeclHandler(m_parser, OnNotationDecl);
    XML_SetNotStandaloneHandler(m_parser, OnNotStandalone);
    XML_SetNamespaceDeclHandler(m_parser, OnStartNamespace, OnEndNamespace);
}

expatpp::~expatpp()
{
    if (m_parser)
        XML_ParserFree(m_parser);
}

void expatpp::StartElement(const XML_Char*, const XML_Char**) {}
void expatpp::EndElement(const XML_Char*) {}
void expatpp::CharacterData(const XML_Char*, int) {}
void expatpp::ProcessingInstruction(const XML_Char*, const XML_Char*) {}
void expatpp::DefaultHandler(const XML_Char*, int) {}
// Returning 0 makes expat reject a document that is not standalone.
int expatpp::NotStandalone()
{
    return 0;
}
void expatpp::UnparsedEntityDecl(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {}
void expatpp::NotationDecl(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {}
void expatpp::StartNamespace(const XML_Char*, const XML_Char*) {}
void expatpp::EndNamespace(const XML_Char*) {}

XML_Status expatpp::Parse(const char* data, int length, bool isFinal)
{
    if (!m_parser)
        return XML_STATUS_ERROR;
    // A handler of an enclosing parse may start this one; its pending exception waits until this one is done.
    std::exception_ptr enclosing = std::exchange(t_pendingException, nullptr);
    const XML_Status status = XML_Parse(m_parser, data, length, isFinal ? XML_TRUE : XML_FALSE);
    // Restores the enclosing parse's exception before rethrowing this one, so a nested parse
    // neither loses nor steals it.
    if (std::exception_ptr thrown = std::exchange(t_pendingException, enclosing))
        std::rethrow_exception(thrown);
    return status;
}

XML_Error expatpp::GetErrorCode() const
{
    // Without a parser the error reads as out of memory, as for a failed XML_ParserCreate.
    return m_parser ? XML_GetErrorCode(m_parser) : XML_ERROR_NO_MEMORY;
}

XML_Size expatpp::GetCurrentLineNumber() const
{
    return m_parser ? XML_GetCurrentLineNumber(m_parser) : 0;
}

void expatpp::KeepException(XML_Parser parser)
{
    // Only the first exception of a parse is kept; later ones in the same call are dropped.
    if (!t_pendingException)
        t_pendingException = std::current_exception();
    // XML_FALSE makes the stop final, so XML_Parse returns XML_STATUS_ERROR and cannot resume; a
    // null parser only records the exception.
    if (parser)
        XML_StopParser(parser, XML_FALSE);
}
