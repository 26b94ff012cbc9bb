#pragma once

#include <expat.h>

// A thin object wrapper of one expat parser: expat's callbacks become virtual operations of the object that is
// the parser's user data. Every default handler does nothing.
//
// An exception thrown by a handler does not unwind through expat: the callback catches it, stops the parser,
// and Parse throws it again once XML_Parse has returned.

class expatpp
{
public:
    //! With createParser, creates and owns an expat parser with every handler installed; without, the object
    //! has no parser of its own (a derived class may share one).
    explicit expatpp(bool createParser = true);
    expatpp(const expatpp&) = delete;
    expatpp& operator=(const expatpp&) = delete;
    virtual ~expatpp();

    virtual void StartElement(const XML_Char* name, const XML_Char** attributes);
    virtual void EndElement(const XML_Char* name);
    //! data is not zero-terminated.
    virtual void CharacterData(const XML_Char* data, int length);
    virtual void ProcessingInstruction(const XML_Char* target, const XML_Char* data);
    virtual void DefaultHandler(const XML_Char* data, int length);
    virtual int NotStandalone();
    virtual void UnparsedEntityDecl(const XML_Char* entityName, const XML_Char* base, const XML_Char* systemId,
                                    const XML_Char* publicId, const XML_Char* notationName);
    virtual void NotationDecl(const XML_Char* notationName, const XML_Char* base, const XML_Char* systemId,
                              const XML_Char* publicId);
    virtual void StartNamespace(const XML_Char* prefix, const XML_Char* uri);
    virtual void EndNamespace(const XML_Char* prefix);

    //! Feeds one block to expat; rethrows an exception a handler threw while it ran.
    XML_Status Parse(const char* data, int length, bool isFinal);
    XML_Error GetErrorCode() const;
    XML_Size GetCurrentLineNumber() const;
    XML_Parser GetParser() const { return m_parser; }

    //! Runs one handler call of an expat callback for receiver; an exception it throws is kept for Parse and
    //! stops the parsing.
    template <typename Call> static void Guarded(expatpp* receiver, Call&& call)
    {
        XML_Parser parser = receiver->m_parser; // the handler may hand the parser on and delete receiver
        try
        {
            call();
        }
        catch (...)
        {
            KeepException(parser);
        }
    }

protected:
    XML_Parser m_parser = nullptr; //!< owned unless a derived class says otherwise; null when there is none

private:
    static void KeepException(XML_Parser parser);
};
