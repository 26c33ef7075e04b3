import QtQuick
import QtQuick.Controls.Material

// Placeholder until the new-book page is built.
Page {
    objectName: "NewBookPage"
}
