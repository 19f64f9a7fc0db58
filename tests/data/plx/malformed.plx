this is not a settings file
=== neither is this
[Title
Title
FontSize 24
]Plotix[
;[Plotix]
; Curves=3
Curves: 3
	BufferLen 100
[]
=5
binary  junk
ÿþ more
