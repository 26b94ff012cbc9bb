#pragma once

#include "framework/tarn/expatpp.h"

// An expat parser that counts the element depth and can hand the parsing of a subtree to a child parser. The
// child shares its parent's expat parser and receives the events until the end tag of the element in which it
// was created; that end tag returns control to the parent (and deletes the child) and reaches the parent's
// EndElement. Children are made with new and delete themselves; those still receiving the events when the
// top-level parser is destroyed (the file ended early or was malformed) are deleted with it.

class expatppNesting : public expatpp
{
public:
    //! A top-level parser with its own expat parser.
    expatppNesting();
    //! A child parser created with new: from now on the events of parent's expat parser come here.
    explicit expatppNesting(expatppNesting* parent);
    //! A child deleted before it handed control back gives it back now; the shared parser stays the parent's.
    ~expatppNesting() override;

    //! Makes the parent receive the events again, deletes this child and returns the parent.
    expatppNesting* ReturnToParent();

private:
    static void XMLCALL OnNestedStart(void* userData, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL OnNestedEnd(void* userData, const XML_Char* name);

    void GiveBackParser();
    void DeleteChildren();

    int m_depth = 0;                    //!< open elements since this parser took over
    expatppNesting* m_parent = nullptr; //!< not owned; null for a top-level parser
};
