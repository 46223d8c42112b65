/*
 * Builds an element tree from already decoded declaration text and looks up attributes and
 * children by name. ParseFormXml drops a leading XML declaration, then reads tokens, filling root
 * from the first element and appending each later element to the children of the innermost open
 * one. attr and child scan in order and return the first match, or null when there is none.
 */
#include "FormPages.h"

#include <QXmlStreamReader>

const QString* TXmlNode::attr(QStringView n) const {
    for (const auto& [name, value] : attributes)
        if (name == n)
            return &value;
    return nullptr;
}

const TXmlNode* TXmlNode::child(QStringView n) const {
    for (const TXmlNode& c : children)
        if (c.name == n)
            return &c;
    return nullptr;
}

// The declaration's element tree; false with error set when the text is not XML.
bool ParseFormXml(const QString& text, TXmlNode& root, QString* error) {
    // The text is already decoded: the declaration's windows-1251 no longer applies.
    qsizetype start = 0;
    if (text.startsWith(QLatin1String("<?xml"))) {
        start = text.indexOf(QLatin1String("?>"));
        // Without a closing "?>" nothing is left to read, so no root is found and parsing fails.
        start = start < 0 ? text.size() : start + 2;
    }
    QXmlStreamReader reader(start > 0 ? text.mid(start) : text);
    // Pointers to the open elements. Only the innermost one's children grow, so the pointers to
    // its ancestors stay valid when that vector reallocates.
    std::vector<TXmlNode*> path;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            TXmlNode* node;
            if (path.empty()) {
                // A second top-level element ends the reading; it and everything after it are
                // ignored.
                if (haveRoot)
                    break;
                haveRoot = true;
                node = &root;
            } else {
                path.back()->children.emplace_back();
                node = &path.back()->children.back();
            }
            node->name = reader.name().toString();
            const QXmlStreamAttributes attributes = reader.attributes();
            node->attributes.reserve(std::size_t(attributes.size()));
            for (const QXmlStreamAttribute& a : attributes)
                node->attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
            path.push_back(node);
        } else if (token == QXmlStreamReader::EndElement) {
            path.back()->children.shrink_to_fit();
            path.pop_back();
        }
    }
    if (reader.hasError() || !haveRoot) {
        if (error)
            *error = QStringLiteral(
                         "Не удалось подготовить декларацию к печати: нет данных декларации") +
                     (reader.hasError()
                          ? QStringLiteral(" (ошибка в строке %1)").arg(reader.lineNumber())
                          : QString());
        return false;
    }
    return true;
}
