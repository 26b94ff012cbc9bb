#pragma once

#include <memory>
#include <string>
#include <vector>

// A small in-memory XML tree: one root element, each element with a name, a text, attributes and children.
// Files are read with TinyXML and written by the tree's own serializer, whose layout is fixed: the players and
// state files carry checksums taken over that text.

class XMLDocument
{
public:
    class XMLAttribute
    {
    public:
        XMLAttribute(const std::string& name, const std::string& value) : m_name(name), m_value(value) {}

        const std::string& GetName() const { return m_name; }
        const std::string& GetValue() const { return m_value; }
        //! name="value", the value escaped.
        std::string GetString() const;

    private:
        std::string m_name;
        std::string m_value;
    };

    class XMLElement
    {
    public:
        using AttributeList = std::vector<std::shared_ptr<XMLAttribute>>;
        using ElementList = std::vector<std::shared_ptr<XMLElement>>;

        explicit XMLElement(const std::string& name) : m_name(name) {}

        const std::string& GetName() const { return m_name; }
        std::string& GetText() { return m_text; } //!< empty for none
        const std::string& GetText() const { return m_text; }
        ElementList& GetChildren() { return m_children; }
        const ElementList& GetChildren() const { return m_children; }
        const AttributeList& GetAttributes() const { return m_attributes; }

        //! The first attribute with exactly this name (letter case counts), or null.
        std::shared_ptr<XMLAttribute> FindAttribute(const std::string& name) const;
        bool HasAttribute(const std::string& name) const { return FindAttribute(name) != nullptr; }
        //! Appends an attribute; an existing one of the same name stays.
        void AddAttribute(const std::string& name, const std::string& value);
        void AddElement(const std::shared_ptr<XMLElement>& element);

        //! The element as text, each line starting with indent, children indented four spaces more; texts and
        //! attribute values escaped; no line break at the end.
        std::string GetString(const std::string& indent) const;

    private:
        std::string m_name;
        std::string m_text;
        AttributeList m_attributes; //!< in file order; duplicates possible
        ElementList m_children;     //!< in file order
    };

    //! Elements nested deeper than this make a file unreadable: far beyond any file of the game.
    static constexpr int kMaxDepth = 100;

    explicit XMLDocument(const std::string& rootName);
    XMLDocument(const XMLDocument&) = delete;
    XMLDocument& operator=(const XMLDocument&) = delete;
    virtual ~XMLDocument() = default;

    //! Replaces the root with the file's root element. On failure the old root stays; GetErrorId then holds
    //! TinyXML's error code (0 after a successful load; its general error 1, logged, for a file whose elements
    //! nest deeper than kMaxDepth).
    bool Load(const std::string& path);
    //! Writes the document, creating missing folders. The old file is replaced only once the new one is
    //! complete: on failure (logged) it stays whole. A relative path is taken from the working folder, where
    //! Load reads it.
    bool Save(const std::string& path) const;
    //! The text Save writes.
    std::string GetText() const;

    std::shared_ptr<XMLElement> GetRoot() const { return m_root; }
    std::shared_ptr<XMLElement>& GetRootRef() { return m_root; }
    int GetErrorId() const { return m_errorId; }

private:
    std::shared_ptr<XMLElement> m_root;
    int m_errorId = 0;
};
