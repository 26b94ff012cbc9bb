/*
 * Runs expat events through a stack of receivers that share one expat parser, tracked only through
 * its user data. A child takes over the user data and counts its own depth. An end tag that finds
 * a receiver at depth zero climbs back through ReturnToParent before EndElement runs. Destruction
 * either hands the parser back (a child) or deletes the children still holding it (top level).
 */
#include "framework/tarn/expatppNesting.h"

expatppNesting::expatppNesting() : expatpp(true)
{
    if (m_parser)
        XML_SetElementHandler(m_parser, OnNestedStart, OnNestedEnd);
}

expatppNesting::expatppNesting(expatppNesting* parent) : expatpp(false), m_parent(parent)
{
    // The child borrows the parent's parser, and a null parent leaves it with none.
    m_parser = parent ? parent->m_parser : nullptr;
    if (m_parser)
        XML_SetUserData(m_parser, static_cast<expatpp*>(this));
}

expatppNesting::~expatppNesting()
{
    if (m_parent)
        GiveBackParser();
    else
        DeleteChildren();
}

void expatppNesting::DeleteChildren()
{
    if (!m_parser)
        return;
    // The user data names the innermost receiver. Each ReturnToParent deletes it and yields its
    // parent, so the loop climbs until it reaches this parser.
    auto* receiver = static_cast<expatppNesting*>(static_cast<expatpp*>(XML_GetUserData(m_parser)));
    while (receiver && receiver != this && receiver->m_parent)
        receiver = receiver->ReturnToParent();
}

void expatppNesting::GiveBackParser()
{
    if (m_parser)
        XML_SetUserData(m_parser, static_cast<expatpp*>(m_parent));
    m_parent = nullptr;
    m_parser = nullptr;
}

expatppNesting* expatppNesting::ReturnToParent()
{
    expatppNesting* parent = m_parent;
    GiveBackParser();
    delete this;
    return parent;
}

void XMLCALL expatppNesting::OnNestedStart(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    auto* receiver = static_cast<expatppNesting*>(static_cast<expatpp*>(userData));
    ++receiver->m_depth;
    Guarded(receiver, [&] { receiver->StartElement(name, attributes); });
}

void XMLCALL expatppNesting::OnNestedEnd(void* userData, const XML_Char* name)
{
    auto* receiver = static_cast<expatppNesting*>(static_cast<expatpp*>(userData));
    // Depth zero means this end tag closes the element the child was created in. For example, a
    // child at depth 0 under a parent at depth 2 is deleted, and the parent drops to 1 and gets
    // EndElement.
    while (receiver->m_depth == 0 && receiver->m_parent)
        receiver = receiver->ReturnToParent();
    --receiver->m_depth; // before the handler, which may hand the parser back and delete receiver
    Guarded(receiver, [&] { receiver->EndElement(name); });
}
