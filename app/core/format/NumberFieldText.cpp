/*
 * Holds a field's text and rule, and signals a change of either.
 */
#include "core/format/NumberFieldText.h"

void NumberFieldText::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

void NumberFieldText::setMaximumLength(int length)
{
    if (m_rule.maximumLength == length)
        return;
    m_rule.maximumLength = length;
    Q_EMIT ruleChanged();
}

void NumberFieldText::setKeepsPoint(bool keeps)
{
    if (m_rule.keepsPoint == keeps)
        return;
    m_rule.keepsPoint = keeps;
    Q_EMIT ruleChanged();
}

int NumberFieldText::type(const QString &typed, int cursor)
{
    // The call rewrites m_text in place and moves this method's own copy of cursor, so neither
    // setText nor its equality check takes part.
    if (typeIntoNumberField(m_text, typed, cursor, m_rule))
        Q_EMIT textChanged();
    return cursor;
}
