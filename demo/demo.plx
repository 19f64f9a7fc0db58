[Title]
Title=Plotix Demo
FontName=Times New Roman
FontSize=16
Bold=0
Italic=0
Underline=0
Graved=0
Embossed=1
Border=0
Color=0 0 0
[Plotix]
xLabel=x
yLabel=value
Logarithmic=0 10
yScale=0 100
xRange=100
ShowAllObjects=1
TimeFormat=0
Autoscale=1
Grid=1
Tics=1
FontName=Arial
FontSize=8
Curves=1
BufferLen=500
Background=0 0 0
GridPen=255 255 255 2 1
TicsPen=0 0 0 0 1
[Curve1]
Legend=Demo data
Symbol=0
NoLine=0
Color=255 255 0 0 1
CheckAlarms=0
[Curve1AlarmLow]
Limit=1
Symbol=0
HLine=0
HLinePen=0 0 255 0 1
[Curve1AlarmHigh]
Limit=100
Symbol=0
HLine=0
HLinePen=255 0 0 0 1
