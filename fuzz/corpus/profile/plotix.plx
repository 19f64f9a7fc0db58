[Title]
Text=Pressure and flow
Font=Times New Roman
Size=12
Color=0 0 0

[Plotix]
xScale=0 100
yScale=-1.5 2.5E+3
Grid=1
Format=%.5G
DottedPenLength=120

[Curve1]
Legend="Flow"
Symbol=3
Color=255 0 0 2 1

[Curve1AlarmLow]
Limit=1
HLinePen=0 0 255 0 1
