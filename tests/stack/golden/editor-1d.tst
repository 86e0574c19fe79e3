'1D_Stack'
2.000000             // Grating Periode x in um
3                    // Number of layers
0                    // ''   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0.000000             // Thickness Superstrat#####
0                    // ''   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0.000000             // Thickness Substrat#####
8                    // #####                      Seq #####
'sequence.seq'       // Sequence File
0.300000             // Layer Thickness Sequence           #####
1                    // #####                     Film #####
0                    // ''   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0.100000             // Thickness thin film     #####
5                    // #####                 Gradient #####
'grad.f1d'           // Description File RCWA gradient
0.200000 5.000000    // Layer thickness RCWA diskret      #####, Skew Angle
three layers
