#pragma once

#include <QJsonObject>
#include <QString>
#include <httplib.h>
#include <optional>
#include <string_view>

// The keys of a request body, JSON object or multipart form, read with the
// kinds the calls expect. Every refusal is an ApiException (400) naming the
// key, so a bad request never reaches the database.
//
// In a multipart form every value is text: an empty text stands for a
// missing value, as the app sends one.
class RequestFields {
public:
    static RequestFields fromRequest(const httplib::Request &request);

    [[nodiscard]] bool isMultipart() const { return m_multipart; }

    // A text that must be present.
    [[nodiscard]] QString text(const QString &key) const;
    // A text that may be missing or null (or empty in a form).
    [[nodiscard]] std::optional<QString> optionalText(const QString &key) const;
    // A text a person typed, cleaned (see clean) and refused when longer
    // than `maxLength` UTF-16 units afterwards; none when nothing visible
    // is left.
    [[nodiscard]] std::optional<QString> optionalTypedText(
        const QString &key, qsizetype maxLength, bool multiLine = false) const;
    // The same for a text that must be there and not blank (`blankMessage`).
    [[nodiscard]] QString requiredTypedText(
        const QString &key, qsizetype maxLength, const QString &blankMessage, bool multiLine = false) const;
    // Without the invisible marks, controls and blanks at either end, so that
    // a text of only such characters is empty, and without controls inside
    // (a line break stays in a multi-line text; in one line it is a blank).
    // Joiners and direction marks inside stay: Persian words need them. A
    // text with no letter for its combining marks to sit on is empty too.
    [[nodiscard]] static QString clean(const QString &text, bool multiLine);

    // A whole number that must be present.
    [[nodiscard]] qint64 integer(const QString &key) const;
    [[nodiscard]] std::optional<qint64> optionalInteger(const QString &key) const;
    // A number, whole or fractional, that may be missing.
    [[nodiscard]] std::optional<double> optionalNumber(const QString &key) const;
    [[nodiscard]] double number(const QString &key) const;
    // "true"/"false" in a form, a boolean in JSON; missing gives false.
    [[nodiscard]] bool flag(const QString &key) const;

    // A text of a multipart form as its bytes came, neither copied nor
    // read: for a text a parser of its own reads. None when it is missing,
    // empty or a file.
    [[nodiscard]] std::optional<std::string_view> formBytes(const QString &key) const;

    // A file part of a multipart form with content, when one was sent.
    [[nodiscard]] const httplib::MultipartFormData *file(const QString &key) const;

    [[nodiscard]] const QJsonObject &json() const { return m_json; }

    // The shared refusals, so every call words them alike.
    [[noreturn]] static void missing(const QString &key);
    [[noreturn]] static void invalid(const QString &key);
    [[noreturn]] static void tooLong(const QString &key);
    // A number that must be above zero, else `message`; for amounts and
    // prices, which the app never sends as zero or below.
    static void requirePositive(double value, const QString &message);
    // A quantity of goods moved: at least the smallest step the app keeps
    // stock in (a hundredth), else 400; a speck above zero would pass the
    // check for zero and then vanish from the stock. At most
    // largestQuantity, well within what a double holds to the hundredth
    // however many are added up. Returned rounded to the hundredth, as the
    // stock is kept, so that the stock stays the sum of its movements.
    static constexpr double quantityStep = 0.01;
    static constexpr double largestQuantity = 1e10;
    static double movedQuantity(double quantity);
    // A commodity's opening stock: none (0) or a quantity moved in.
    static double openingQuantity(double quantity);
    // A quantity rounded to the hundredth.
    static double toHundredth(double quantity);

private:
    RequestFields() = default;
    [[nodiscard]] std::optional<QJsonValue> value(const QString &key) const;
    static QString typed(const QString &key, const QString &text, qsizetype maxLength, bool multiLine);

    bool m_multipart = false;
    QJsonObject m_json;
    const httplib::Request *m_request = nullptr;
};
