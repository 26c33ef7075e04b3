/*
 * Turns a bank name into the address of its picture: an exact lookup in a fixed table gives a key,
 * which is then set between a resource folder and a file extension.
 */
#include "banking/sms/BankLogos.h"

#include <QHash>

using namespace Qt::StringLiterals;

QString bankLogoKey(const QString &bankName)
{
    // Built on the first call and kept for later ones; C++ guards this initialisation against
    // concurrent first calls. Whole names are compared, so a name that begins with another entry's
    // name still finds its own key.
    static const QHash<QString, QString> keys {
        { u"ملت"_s, u"mellat"_s },
        { u"انصار"_s, u"ansar"_s },
        { u"آینده"_s, u"ayandeh"_s },
        { u"دی"_s, u"dey"_s },
        { u"اقتصاد نوین"_s, u"eghtesad_novin"_s },
        { u"گردشگری"_s, u"gardeshgari"_s },
        { u"قوامین"_s, u"ghavamin"_s },
        { u"حکمت ایرانیان"_s, u"hekmat"_s },
        { u"ایران زمین"_s, u"iran_zamin"_s },
        { u"کارآفرین"_s, u"karafarin"_s },
        { u"کشاورزی"_s, u"keshavarzi"_s },
        { u"خاورمیانه"_s, u"khavar_mianeh"_s },
        { u"کوثر"_s, u"kosar"_s },
        { u"مسکن"_s, u"maskan"_s },
        { u"مهر اقتصاد"_s, u"mehr_eghtesad"_s },
        { u"مهر ایران"_s, u"mehr_iran"_s },
        { u"ملل"_s, u"melall"_s },
        { u"ملی"_s, u"melli"_s },
        { u"نور"_s, u"noor"_s },
        { u"پارسیان"_s, u"parsian"_s },
        { u"پست بانک"_s, u"postbank"_s },
        { u"رفاه"_s, u"refah"_s },
        { u"رسالت"_s, u"resalat"_s },
        { u"صادرات"_s, u"saderat"_s },
        { u"سامان"_s, u"saman"_s },
        { u"صنعت و معدن"_s, u"sanat_madan"_s },
        { u"سرمایه"_s, u"sarmayeh"_s },
        { u"سپه"_s, u"sepah"_s },
        { u"شهر"_s, u"shahr"_s },
        { u"سینا"_s, u"sina"_s },
        { u"تجارت"_s, u"tejarat"_s },
        { u"توسعه"_s, u"tosee"_s },
        { u"پاسارگاد"_s, u"pasargad"_s },
        { u"توسعه صادرات"_s, u"tosee_saderat"_s },
        { u"توسعه تعاون"_s, u"tosee_taavon"_s },
    };
    return keys.value(bankName, u"markazi"_s);
}

QString bankLogoSource(const QString &bankName)
{
    // The key mellat gives qrc:/assets/images/mellat.svg, so a key added to the table needs a
    // resource of that name.
    return u"qrc:/assets/images/"_s + bankLogoKey(bankName) + u".svg"_s;
}
