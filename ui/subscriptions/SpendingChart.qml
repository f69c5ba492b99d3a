import QtQuick
import Lonta.Core
import Lonta.Controls
import Lonta.Subscriptions

// The twelve-month spending chart: the painted bars, the tip of the month
// under the pointer or the keyboard, and the legend. Tab reaches it; Left and
// Right move from month to month.
Item {
    id: root

    // [{key, total, projected}, …] and the currency of the totals.
    property var series: []
    property string currency
    readonly property alias plot: plot

    // Placed by anchors rather than a layout: the plot's height follows its
    // width, which a layout would only learn after placing it. Given more
    // height, the plot takes it.
    implicitWidth: 480
    implicitHeight: plot.implicitHeight + Theme.spacingM + legend.implicitHeight

    Item {
        id: plotArea
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Math.max(plot.implicitHeight, root.height - Theme.spacingM - legend.implicitHeight)

        SpendingChartPlot {
            id: plot
            objectName: "spendingChart"
            width: parent.width
            height: parent.height
            series: root.series
            currency: root.currency
            barColor: Theme.accent
            gridColor: Theme.border
            slotColor: Theme.hover
            labelColor: Theme.mutedText
            strongLabelColor: Theme.text
            font: Theme.captionFont
            Accessible.role: Accessible.Chart
            Accessible.name: Tr.t("dash.chartLabel")
            Accessible.description: highlighted >= 0 ? [tipTitle, tipAmount, tipNote].join(", ") : ""
        }

        FocusRing {
            baseRadius: Theme.radius
            anchors.margins: -Theme.spacingXs
            shown: plot.activeFocus
        }

        Rectangle {
            id: tip
            objectName: "chartTip"
            readonly property real gap: 8
            visible: plot.highlighted >= 0
            width: tipColumn.implicitWidth + 2 * Theme.spacingM
            height: tipColumn.implicitHeight + 2 * Theme.spacingS
            x: Math.max(0, Math.min(parent.width - width, plot.tipAnchor.x - width / 2))
            y: Math.max(-height / 2, plot.tipAnchor.y - height - gap)
            radius: Theme.radius
            color: Theme.tooltip
            Accessible.ignored: true

            Column {
                id: tipColumn
                anchors.centerIn: parent
                spacing: 1

                Text {
                    text: plot.tipTitle
                    font: Theme.captionFont
                    color: Theme.tooltipText
                    opacity: 0.8
                }

                Text {
                    text: plot.tipAmount
                    font: Theme.labelFont
                    color: Theme.tooltipText
                }

                Text {
                    text: plot.tipNote
                    font: Theme.captionFont
                    color: Theme.tooltipText
                    opacity: 0.8
                }
            }
        }
    }

    Row {
        id: legend
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: plotArea.bottom
        anchors.topMargin: Theme.spacingM
        spacing: Theme.spacingL

        Row {
            spacing: Theme.spacingS

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                radius: 3
                color: Theme.accent
            }

            Text {
                text: Tr.t("dash.actual")
                font: Theme.captionFont
                color: Theme.mutedText
            }
        }

        Row {
            spacing: Theme.spacingS

            // The projected bars' hatch in small.
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                radius: 3
                clip: true
                color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.14)

                Repeater {
                    model: 5

                    Rectangle {
                        required property int index
                        x: index * 5 - 6
                        y: -3
                        width: 1.5
                        height: 18
                        rotation: 45
                        color: Theme.accent
                        opacity: 0.8
                    }
                }
            }

            Text {
                text: Tr.t("dash.projected")
                font: Theme.captionFont
                color: Theme.mutedText
            }
        }
    }
}
