'1D_ClipBoard'
2 // Number of Layers
8 // ##### s #####
'a.seq' // Sequence File
0.5 // t
6 // ##### sp #####
3 // 'x' *Cauchy*
1.0
2.0
3.0
0 // ''
(1.0,0.0)
2 // # of polygon points
0.0 0.0
1.0 1.0
0.1 // X0
0.02
0.02
'o.seq'
1.0
