[Title]
Title=Tank 3 at 50% load, %d %s
FontName=Arial Bold Italic
FontSize=20
Bold=1
Italic=1
Underline=1
Graved=1
Embossed=0
Border=1
Color=10 20 30

[Plotix]
xLabel=Time (s)
yLabel=Level %
Logarithmic=0 10
yScale=-0.10000000000000000555 123.45600000000000307
xRange=36.5
ShowAllObjects=0
TimeFormat=515
Autoscale=0
Grid=1
Tics=0
FontName=Courier New
FontSize=9
Curves=3
BufferLen=750
Background=0 0 64
GridPen=128 128 128 2 1
TicsPen=255 255 255 0 2

[Curve1]
Legend=Inflow
Symbol=1
NoLine=0
Color=255 0 0 0 2
CheckAlarms=1

[Curve1AlarmLow]
Limit=0.33333333333333331483
Symbol=4
HLine=1
HLinePen=0 0 255 2 1

[Curve1AlarmHigh]
Limit=97.25
Symbol=8
HLine=1
HLinePen=255 0 255 0 3

[Curve2]
Legend=Outflow
Symbol=0
NoLine=1
Color=0 128 0 2 1
CheckAlarms=0

[Curve2AlarmLow]
Limit=-12.5
Symbol=0
HLine=0
HLinePen=0 0 255 0 1

[Curve2AlarmHigh]
Limit=1.0000000000000000818E-05
Symbol=2
HLine=0
HLinePen=255 0 0 0 1

[Curve3]
Legend=
Symbol=7
NoLine=0
Color=1 2 3 0 5
CheckAlarms=1

[Curve3AlarmLow]
Limit=0.30000000000000004441
Symbol=3
HLine=1
HLinePen=4 5 6 2 1

[Curve3AlarmHigh]
Limit=1E+22
Symbol=6
HLine=1
HLinePen=7 8 9 0 4
