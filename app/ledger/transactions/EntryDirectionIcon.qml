import QtQuick
import QtQuick.Controls.impl
import Nilar

// The leading icon of an entry's row: 30 points, green when received,
// red when given.
IconImage {
    property bool income: false
    sourceSize.width: 30
    sourceSize.height: 30
    source: income ? "qrc:/assets/images/entry-in.svg" : "qrc:/assets/images/entry-out.svg"
    color: income ? Theme.green : Theme.red
}
