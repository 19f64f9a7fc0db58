[Title]
Title=
FontName=
FontSize=big
Bold=x
Color=red green blue

[Plotix]
Logarithmic=yes 2
yScale=low high
xRange=wide
Autoscale=0
FontSize=small
Curves=many
BufferLen=long
Background=1 2
GridPen=1 2 3 4
TicsPen=
DottedPenLength=dots
