#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

// Optional texts of a record that a long book holds a hundred thousand times,
// in less room than std::optional<QString> (32 bytes). Both read as
// std::optional<QString> does (a test, `*`, `->`, value_or, comparison) and
// turn into one where one is asked for:
// - OptionalText keeps the text in place (24 bytes): for a field most records
//   have. None is the null string; a text that is there but empty is kept as
//   an empty string that is not null, so "" and none stay apart.
// - RareText keeps only a pointer (8 bytes), the text on the heap when there
//   is one: for a field most records lack.
template <typename Self>
class OptionalTextReading {
public:
    [[nodiscard]] bool has_value() const { return self().present(); }
    explicit operator bool() const { return has_value(); }

    // Where std::optional would be undefined (no text), the null string.
    [[nodiscard]] const QString &operator*() const { return self().text(); }
    [[nodiscard]] const QString *operator->() const { return &self().text(); }
    [[nodiscard]] const QString &value() const { return self().text(); }
    [[nodiscard]] QString value_or(const QString &fallback) const
    {
        return has_value() ? self().text() : fallback;
    }

    operator std::optional<QString>() const
    {
        return has_value() ? std::optional<QString>(self().text()) : std::nullopt;
    }

    friend bool operator==(const Self &a, const Self &b)
    {
        return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
    }
    friend bool operator==(const Self &a, const QString &b) { return a.has_value() && *a == b; }
    friend bool operator==(const Self &a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const Self &a, const std::optional<QString> &b)
    {
        return a.has_value() == b.has_value() && (!b || *a == *b);
    }

private:
    const Self &self() const { return static_cast<const Self &>(*this); }
};

class OptionalText : public OptionalTextReading<OptionalText> {
public:
    OptionalText() = default;
    OptionalText(std::nullopt_t) { }
    OptionalText(QString text)
        : m_text(text.isNull() ? QStringLiteral("") : std::move(text))
    {
    }
    OptionalText(std::optional<QString> text)
        : OptionalText(text ? OptionalText(std::move(*text)) : OptionalText())
    {
    }

    void reset() { m_text = QString(); }

private:
    friend class OptionalTextReading<OptionalText>;
    [[nodiscard]] bool present() const { return !m_text.isNull(); }
    [[nodiscard]] const QString &text() const { return m_text; }

    QString m_text;
};

class RareText : public OptionalTextReading<RareText> {
public:
    RareText() = default;
    RareText(std::nullopt_t) { }
    RareText(QString text)
        : m_text(std::make_unique<const QString>(std::move(text)))
    {
    }
    RareText(std::optional<QString> text)
        : m_text(text ? std::make_unique<const QString>(std::move(*text)) : nullptr)
    {
    }
    RareText(const RareText &other)
        : m_text(other.m_text ? std::make_unique<const QString>(*other.m_text) : nullptr)
    {
    }
    RareText(RareText &&) noexcept = default;
    RareText &operator=(const RareText &other)
    {
        if (this != &other)
            m_text = other.m_text ? std::make_unique<const QString>(*other.m_text) : nullptr;
        return *this;
    }
    RareText &operator=(RareText &&) noexcept = default;
    ~RareText() = default;

    void reset() { m_text.reset(); }

private:
    friend class OptionalTextReading<RareText>;
    [[nodiscard]] bool present() const { return m_text != nullptr; }
    [[nodiscard]] const QString &text() const
    {
        static const QString none;
        return m_text ? *m_text : none;
    }

    std::unique_ptr<const QString> m_text;
};

// The text as QML reads an optional field: undefined when there is none.
template <typename Self>
QVariant optionalVariant(const OptionalTextReading<Self> &value)
{
    return value ? QVariant(*value) : QVariant();
}
